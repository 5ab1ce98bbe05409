// Insert Object: the dialog that lists the control classes registered in the registry store and
// makes a new item of the chosen one.
#pragma once

namespace vpx::app {

class CStatewrightView;

void InsertObject(CStatewrightView& view);

}  // namespace vpx::app
