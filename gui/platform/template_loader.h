// Loads a dialog template (a Qt Designer file kept in the resource folder
// ":/dialogs/") into a host window. Internal to the layer.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Resource path of template `id` (":/dialogs/<id>_*.ui" or "<id>.ui"), or of
// the template named `name` when id is 0; empty when there is none.
QString FindTemplate(int id, const QString& name);

// Creates the widgets of the template; the top level becomes a HostWidget when
// `child` is set, else a HostDialog. Null when the file cannot be loaded.
QWidget* LoadTemplate(const QString& path, QWidget* parent, bool child);

} // namespace platform
