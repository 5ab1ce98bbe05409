// A designer document as the designer builds one, with the real control modules: used by the
// "Contents" target for the item storages its inputs refer to and by the seed writer.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ole/storage.h"

namespace vpx::fuzz {

// Registers the control modules in a registry folder of the process's own (once).
inline void RegisterControlModules() {
    static const ScratchFolder folder;
    static const bool done = [] {
        Check(::setenv("VPX_REGISTRY_DIR", folder.path().c_str(), 1) == 0,
              "cannot set VPX_REGISTRY_DIR");
        for (const char* module : {MESSAGE_BOX_MODULE, INQUIRET_MODULE, LINK_MODULE}) {
            Check(ole::RegisterServer(module) == ole::HrOk,
                  std::string("cannot register the control module ") + module);
        }
        return true;
    }();
    (void)done;
}

// A document of the application `app` with two message boxes, two query boxes, a link between
// them and a self loop, stored in version `version` (3.0 or 3.1).
inline std::unique_ptr<ole::MemoryStorage> SampleDocument(const std::string& app,
                                                          float version) {
    RegisterControlModules();
    document::ResetAppState();
    document::CurrentAppName = app;
    document::CStatewrightDoc doc;
    doc.m_fVersionWritten = version;
    int left = 10;
    for (document::CStatewrightCntrItem* box :
         {doc.CreateMessageBoxItem(), doc.CreateQueryBoxItem(), doc.CreateMessageBoxItem(),
          doc.CreateQueryBoxItem()}) {
        Check(box != nullptr, "cannot create a box");
        box->m_rect = {left, 10, left + 100, 60};
        left += 150;
    }
    document::CStatewrightCntrItem* link = doc.CreateLinkItem();
    Check(link != nullptr, "cannot create a link");
    link->m_rect = {110, 30, 160, 40};
    document::CStatewrightCntrItem* loop = doc.CreateLinkItem();
    Check(loop != nullptr, "cannot create a link");
    loop->m_rect = {10, 60, 60, 90};
    loop->m_bSelfLoop = 1;
    auto root = std::make_unique<ole::MemoryStorage>();
    doc.Store(*root);
    document::ResetAppState();
    return root;
}

}  // namespace vpx::fuzz
