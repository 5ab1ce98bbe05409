// statewright: the designer of SMS applications.
#include "vpx/app/wx/statewright_app.h"

int main(int argc, char** argv) {
    return vpx::app::RunStatewright(argc, argv);
}
