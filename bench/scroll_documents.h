// The scroll benchmark's documents, in two layouts: Message Boxes ten to a row, each linked to
// the next and every fourth to the one below as well; and Message and Query Boxes in turn forty
// to a row, each linked to the one before it, so that the link at each row's end runs back along
// the whole row. Made as the editor's tools make them and saved as the designer saves. The
// Message Box, Query Box and link controls must be registered in the current registry folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawn_diagram.h"
#include "message_and_query_grid.h"
#include "open_designer.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::bench {

// The documents' layouts: what each is called, in files and in the table, and the box dragged,
// linked from and placed beside, in the window's second row whatever the document's size.
struct Layout {
    const char* file;
    const char* shown;
    int clickedBox;
};
enum { kRowsLayout, kGridLayout };
constexpr Layout kLayouts[] = {
    {"rows", "10 columns", 12},
    {"grid", "40 columns", kGridColumns + 2},
};

// The rows layout: ten to a row, every fourth box linked to the box below it as well.
constexpr int kColumns = 10;
constexpr int kDownLinkEvery = 4;

// Message Boxes in rows of kColumns, each linked to the next and every kDownLinkEvery-th to the
// one below it as well, placed and linked as the editor's tools do, saved as a document. No self
// loops: a paint records the kind of link it draws in the registry store whenever the kind
// changes, and each of those synced writes would weigh more than the paint.
inline void WriteRows(document::CStatewrightDoc& doc, int boxes) {
    document::CurrentAppName = "Bench";
    app::testing::QuietWindow window;
    editor::DiagramEditor editor(doc, window);
    editor::EditorState& state = editor::Editor();
    const auto link = [&](document::CStatewrightCntrItem* from,
                          document::CStatewrightCntrItem* to) {
        editor.m_pLinkStartBox = from;
        editor.m_pLinkEndBox = to;
        const ole::Rect& r = to->m_rect;
        if (editor.CreateArrowLink({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) == nullptr) {
            std::fprintf(stderr, "a link could not be made\n");
            std::exit(1);
        }
    };
    std::vector<document::CStatewrightCntrItem*> placed;
    for (int i = 0; i < boxes; ++i) {
        const std::int32_t x = 40 + (i % kColumns) * 180;
        const std::int32_t y = 40 + (i / kColumns) * 140;
        state.mouseDownPoint = {x, y};
        state.mouseUpPoint = {x + 100, y + 60};
        document::CStatewrightCntrItem* box = editor.PlaceMessageBox();
        if (box == nullptr) {
            std::fprintf(stderr, "the controls are not registered\n");
            std::exit(1);
        }
        placed.push_back(box);
    }
    for (int i = 0; i < boxes; ++i) {
        if (i + 1 < boxes) {
            link(placed[static_cast<std::size_t>(i)], placed[static_cast<std::size_t>(i + 1)]);
        }
        if (i % kDownLinkEvery == 0 && i + kColumns < boxes) {
            link(placed[static_cast<std::size_t>(i)],
                 placed[static_cast<std::size_t>(i + kColumns)]);
        }
    }
    editor.ReleaseDiagramModel();
}

inline void WriteDocument(const std::string& path, int layout, int boxes) {
    const auto start = std::chrono::steady_clock::now();
    document::ResetAppState();
    editor::ResetEditorState();
    editor::ClearDiagramNodeList();
    document::CStatewrightDoc doc;
    if (layout == kRowsLayout) {
        WriteRows(doc, boxes);
    } else {
        editor::NullEditorWindow window;
        BuildMessageAndQueryGrid(doc, boxes, window);
    }
    doc.WriteFile(path);
    std::size_t links = 0;
    for (const auto& item : doc.Items()) {
        links += item->IsLink() ? 1 : 0;
    }
    std::printf("%s: %d boxes, %zu links, made and saved in %.1f s\n", kLayouts[layout].shown,
                boxes, links,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace vpx::bench
