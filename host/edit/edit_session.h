// One object of a project open in qnhost edit. The property sheet may be opened any number of
// times; each opening registers the icon fonts again, so a library added to the font library
// meanwhile (qnhost font add) is offered and drawn, and each sheet that changes the object
// saves the project.
#pragma once

#include <QSet>
#include <QString>

#include "host/session/host_session.h"

class QWidget;

class EditSession {
public:
    // stopped: set when a signal ended the sheet, which then counts as cancelled. quiet: no
    // line on stdout for each sheet (--quiet).
    EditSession(HostSession& session, ProjectObject& object, IQuarnelExtension& extension, const bool& stopped,
                bool quiet);

    // Shows the sheet modally over parent and saves the project when it changed the object;
    // prints which. Throws HostError when the project cannot be saved or a signal stopped
    // the sheet.
    void OpenSheet(QWidget* parent);

private:
    HostSession& m_session;
    ProjectObject& m_object;
    IQuarnelExtension& m_extension;
    const bool& m_stopped;
    const bool m_quiet;
    QSet<QString> m_reportedFonts; // unreadable font files, told once
};
