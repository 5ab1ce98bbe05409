// The designer's document window for the rename and data-source paths: the main frame's File
// Open command, and closing the one document without a save question.
#pragma once

#include "vpx/admin/app_edit.h"

namespace vpx::app {

class WxAppFileAccess : public admin::AppFileAccess {
  public:
    std::optional<std::string> OpenAppFile() override;
    void CloseAppFile() override;
};

}  // namespace vpx::app
