// statewright: the designer of SMS applications.
#include "vpx/shell/app/wx/statewright_app.h"

int main(int argc, char** argv) {
    return vpx::shell::app::RunStatewright(argc, argv);
}
