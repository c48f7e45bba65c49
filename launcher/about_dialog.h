// The About box, template 100: the program's icon, name and version, and a credit line. It has
// nothing to do beyond its OK button.
#pragma once

#include "framework/dialog.h"
#include "resource_ids.h"

class AboutDialog : public Dialog {
  public:
    AboutDialog() : Dialog(IDD_ABOUTBOX) {}
};
