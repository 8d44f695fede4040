// Accessible names, so that screen readers and automation through the
// accessibility bus can reach every control. Buttons, check boxes and radios
// are named by their caption without the "&" marker (Qt's own rule). A field
// (edit, list, drop-down, spin box, progress bar) is named by the label whose
// buddy it is; a field that has no visible label gets a hidden one in its
// template, with ctrlId ids::kNameLabelOffset (100000) + the field's id
// (resources/make_ids.py checks it), so that a language pack
// translates its name like any other text. Internal to the layer.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// "&x" shows as x (the mnemonic marker) and "&&" as "&".
QString StripMnemonic(const QString& text);

// Names the buddy of every label in a newly loaded template.
void NameFieldsByLabels(QWidget* top);

// After a label's text changed: its buddy's name follows. A buddy that is a
// label itself (a value such as a counter) is named by caption and value.
void NameBuddyOf(QLabel* label);
// After a value label's text changed: its name follows ("Page: 3/12").
void NameValueLabel(QLabel* value);

// Controls whose template marks them "neverShown" (held for their text, state
// or command only) move into a window of their own that is never shown, so
// that assistive tools do not meet them. The layer's operations by id still
// reach them.
void ParkNeverShownControls(QWidget* top);

} // namespace platform
