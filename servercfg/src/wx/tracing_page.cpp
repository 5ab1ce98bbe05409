/*
 * Builds the tracing page from a wrapped note and one check box, and copies that box to and from
 * TraceSettings; TakeValues never refuses.
 */
#include "tracing_page.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vpx::servercfg {

CTracingDlg::CTracingDlg(wxWindow* parent, TraceSettings& values)
    : ConfigPage(parent), values_(values) {
    auto* note = new wxStaticText(this, wxID_ANY,
                                  "VPX Tracing should normally be turned off. Only turn on "
                                  "tracing when requested by support staff.");
    // Wrapping at 360 pixels keeps the long note from widening the page.
    note->Wrap(360);
    tracing_ = new wxCheckBox(this, 1012, "VPX Application Tracing");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(note, 0, wxALL, 10);
    column->Add(tracing_, 0, wxALL, 10);
    SetSizerAndFit(column);
    ShowValues();
}

void CTracingDlg::ShowValues() {
    tracing_->SetValue(values_.tracing);
}

bool CTracingDlg::TakeValues() {
    values_.tracing = tracing_->GetValue();
    return true;
}

}  // namespace vpx::servercfg
