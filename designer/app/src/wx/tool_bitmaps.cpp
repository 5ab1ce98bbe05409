/*
 * Draws every picture of the program in memory device contexts instead of loading image files.
 * Blank selects a new bitmap into the caller's memory DC and fills it with grey (192, 192, 192).
 * The drawing helpers then paint onto that bitmap, and the DC must drop it with wxNullBitmap
 * before Masked runs. Masked turns every pixel of exactly that grey into transparency. ToolBitmap
 * takes stock art for the file and help commands and draws the rest. SplashBitmap paints its own
 * opaque background and is never masked.
 */
#include "tool_bitmaps.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "vpx/app/command_ids.h"

namespace vpx::app {
namespace {

// Size of a toolbar picture, and also the area within which Letter centres its text.
constexpr int ButtonWidth = 16;
constexpr int ButtonHeight = 17;

const wxColour Navy(0, 0, 128);
const wxColour Pale(255, 255, 192);

// Two state boxes joined by a link, scaled into a square of side `size`.
void DrawDiagramMark(wxDC& dc, int size) {
    // The mark is laid out on a 16-unit grid with integer division: for 32, u is 2, so the first
    // box starts at (2, 4) and is 14 x 10.
    const int u = size / 16;
    dc.SetPen(wxPen(Navy, std::max(1, u)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1 * u, 2 * u, 7 * u, 5 * u);
    dc.SetBrush(wxBrush(Pale));
    dc.DrawRectangle(9 * u, 10 * u, 6 * u, 5 * u);
    dc.SetPen(wxPen(*wxBLACK, std::max(1, u)));
    dc.DrawLine(4 * u, 7 * u, 4 * u, 12 * u);
    dc.DrawLine(4 * u, 12 * u, 9 * u, 12 * u);
}

// The bitmap stays selected into dc, so callers draw through dc and must select it out before
// masking or returning it; the grey is the colour that Masked removes.
wxBitmap Blank(int w, int h, wxMemoryDC& dc) {
    wxBitmap bmp(w, h);
    dc.SelectObject(bmp);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    return bmp;
}

// Any drawn pixel of exactly (192, 192, 192) also becomes transparent, so pictures avoid that
// colour in their visible parts.
wxBitmap Masked(wxBitmap bmp) {
    bmp.SetMask(new wxMask(bmp, wxColour(192, 192, 192)));
    return bmp;
}

// Centres within the 16 x 17 button, whatever the bitmap size; text 10 wide and 9 high lands at
// ((16 - 10) / 2, (17 - 9) / 2) = (3, 4), with odd remainders rounded down.
void Letter(wxDC& dc, const wxString& text, const wxColour& colour) {
    dc.SetFont(wxFont(wxFontInfo(7).Bold()));
    dc.SetTextForeground(colour);
    wxSize ext = dc.GetTextExtent(text);
    dc.DrawText(text, (ButtonWidth - ext.x) / 2, (ButtonHeight - ext.y) / 2);
}

// A 14 x 11 frame at (1, 3) leaves one pixel free on the left and right of the 16-wide button.
void Box(wxDC& dc, const wxColour& fill) {
    dc.SetPen(wxPen(Navy));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(1, 3, 14, 11);
}

}  // namespace

wxIcon ProgramIcon() {
    wxMemoryDC dc;
    wxBitmap bmp = Blank(32, 32, dc);
    DrawDiagramMark(dc, 32);
    // The bitmap must leave the memory DC before it is masked and copied into the icon.
    dc.SelectObject(wxNullBitmap);
    wxIcon icon;
    icon.CopyFromBitmap(Masked(bmp));
    return icon;
}

wxBitmap ToolBitmap(int id) {
    const wxSize size(ButtonWidth, ButtonHeight);
    // Stock art is fetched at button size and returned as the art provider gives it, without the
    // grey mask.
    switch (id) {
        case ID_FILE_NEW:
            return wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, size);
        case ID_FILE_OPEN:
            return wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, size);
        case ID_FILE_SAVE:
            return wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, size);
        case ID_APP_ABOUT:
            return wxArtProvider::GetBitmap(wxART_HELP, wxART_TOOLBAR, size);
        default:
            break;
    }
    wxMemoryDC dc;
    wxBitmap bmp = Blank(ButtonWidth, ButtonHeight, dc);
    dc.SetPen(*wxBLACK_PEN);
    switch (id) {
        case ID_SELECTION_TOOL: {
            // Seven corners, matching the count passed to DrawPolygon.
            const wxPoint arrow[] = {{4, 2},   {4, 14}, {7, 11}, {10, 16},
                                     {12, 15}, {9, 10}, {13, 10}};
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawPolygon(7, arrow);
            break;
        }
        case ID_DRAW_MESSAGE_BOX:
            Box(dc, *wxWHITE);
            Letter(dc, "M", Navy);
            break;
        case ID_DRAW_QUERY_BOX:
            Box(dc, Pale);
            Letter(dc, "Q", Navy);
            break;
        case ID_LINK_STATES:
            dc.DrawLine(2, 14, 13, 3);
            dc.DrawLine(13, 3, 8, 4);
            dc.DrawLine(13, 3, 12, 8);
            break;
        case ID_SELF_TRANSITION:
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // A half circle of radius 4 around (8, 9) between (12, 9) and (4, 9); the transparent
            // brush keeps the wedge unfilled, and the next line adds the head.
            dc.DrawArc(12, 9, 4, 9, 8, 9);
            dc.DrawLine(12, 9, 14, 6);
            break;
        // The on and off commands share one picture, as do the paired cases below, where the text
        // is picked by id.
        case ID_SET_INITIAL_STATE:
        case ID_SET_INITIAL_STATE_OFF:
            Box(dc, *wxWHITE);
            Letter(dc, "I", wxColour(0, 128, 0));
            break;
        case ID_DELETE_SELECTION:
            dc.SetPen(wxPen(wxColour(192, 0, 0), 2));
            dc.DrawLine(3, 4, 13, 14);
            dc.DrawLine(13, 4, 3, 14);
            break;
        case ID_COMPILE_APP:
            Letter(dc, "C", wxColour(0, 128, 0));
            break;
        case ID_ENABLE_DISABLE_APPS:
            Letter(dc, "E", Navy);
            break;
        case ID_SWITCH_ACCESS_MODE:
        case ID_ACCESS_MODE_HIDDEN:
            Letter(dc, "A", Navy);
            break;
        case ID_EDIT_COMPILED_APPS:
        case ID_EDIT_UNCOMPILED_APPS:
            Letter(dc, id == ID_EDIT_COMPILED_APPS ? "Ec" : "Eu", wxColour(128, 0, 128));
            break;
        case ID_DELETE_COMPILED_APPS:
        case ID_DELETE_UNCOMPILED_APPS:
            Letter(dc, id == ID_DELETE_COMPILED_APPS ? "Dc" : "Du", wxColour(192, 0, 0));
            break;
        case ID_ADD_NEW_USER:
            Letter(dc, "U+", Navy);
            break;
        case ID_DELETE_USERS:
            Letter(dc, "U-", wxColour(192, 0, 0));
            break;
        case ID_PROVISION_APPS:
            Letter(dc, "P", Navy);
            break;
        // An unknown id gets an all-grey bitmap, which is fully transparent once masked.
        default:
            break;
    }
    dc.SelectObject(wxNullBitmap);
    return Masked(bmp);
}

wxBitmap SplashBitmap() {
    wxMemoryDC dc;
    // Not made with Blank, so the dark blue background stays opaque.
    wxBitmap bmp(420, 240);
    dc.SelectObject(bmp);
    dc.SetBackground(wxBrush(wxColour(0, 0, 96)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(255, 255, 255), 2));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(30, 40, 90, 50);
    dc.SetBrush(wxBrush(Pale));
    dc.DrawRectangle(150, 130, 90, 50);
    // The link leaves the first box's bottom edge at its middle (30 + 90 / 2 = 75) and meets the
    // second box's left edge at x 150, at the height of that box's middle (130 + 50 / 2 = 155).
    dc.DrawLine(75, 90, 75, 155);
    dc.DrawLine(75, 155, 150, 155);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(22).Bold()));
    dc.DrawText("VPX Statewright", 150, 40);
    dc.SetFont(wxFont(wxFontInfo(11)));
    dc.DrawText("SMS application designer", 152, 80);
    dc.DrawText("Varuno Plexim", 290, 205);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

wxBitmap AboutBitmap() {
    wxMemoryDC dc;
    // The same mark as ProgramIcon, returned as a masked bitmap.
    wxBitmap bmp = Blank(32, 32, dc);
    DrawDiagramMark(dc, 32);
    dc.SelectObject(wxNullBitmap);
    return Masked(bmp);
}

}  // namespace vpx::app
