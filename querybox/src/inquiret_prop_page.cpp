/*
 * Defines the property page: its class identifier is parsed from PropPageClassIdText, and its
 * constructor adds a read-only Caption that always returns PropPageCaption.
 */
#include "vpx/querybox/inquiret_prop_page.h"

#include "vpx/querybox/registration.h"

namespace vpx::querybox {

ole::Guid PropPageClassId() {
    return *ole::Guid::Parse(PropPageClassIdText);
}

CInquiretPropPage::CInquiretPropPage() {
    dispatch_.AddProperty(
        "Caption", -518, ole::VtBstr, [](ole::Variant* r) { r->SetString(PropPageCaption); }, {},
        ole::VarFlagReadOnly);
}

}  // namespace vpx::querybox
