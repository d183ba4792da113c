#pragma once

#include <QCheckBox>

namespace tolma::platform::qt {

// A check box whose click only reports itself: the dialog procedure alone
// decides the state and sets it.
class PlainCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

}  // namespace tolma::platform::qt
