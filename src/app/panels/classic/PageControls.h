#pragma once

#include <string>

class QLineEdit;

namespace corvantia {

/// The exchange of one number edit of a classic page. Loading shows the value, or a blank for the mixed value;
/// saving reads it back, a blank as the mixed value. A text that is no number fails with a warning and the edit
/// takes the focus.
bool ExchangeNumber(QLineEdit& edit, bool save, double& value, double mixed);
bool ExchangeNumber(QLineEdit& edit, bool save, float& value, float mixed);
/// The same for a whole number, blank for the mixed marker of whole numbers.
bool ExchangeWholeNumber(QLineEdit& edit, bool save, int& value);
/// Gives the edit the focus with its text selected, for a value that failed its check.
void PrepareEdit(QLineEdit& edit);

} // namespace corvantia
