// Publishing a project: every object on one page (host/publish/published_page.h), with the
// files the objects need beside it, in three steps. Collect reads the project and each
// object's output from the module, check decides what can be published before anything is
// written (names, the resources the module asks for, the linked files), and write makes the
// folder and writes the linked files, the resources, the icon fonts and the page, the page's
// own files last so that they always win.
#pragma once

#include <QString>
#include <QStringList>

class HostSession;

struct SiteOptions {
    QString jquery;           // the jQuery file to publish; empty for the one under the assets
    bool plain = false;       // the menus without the page's keyboard and screen-reader layer
    QStringList extraScripts; // script URLs the page loads after the objects' scripts
    bool fullFonts = false;   // icon fonts and their stylesheets whole, as they ship
    // Publish without the linked files that cannot be copied (each is still a warning); when
    // false, one of them fails the publish before anything is written.
    bool keepGoing = false;
};

// Publishes every object of the session's project into outDir, creating it, with the files
// the objects need; throws HostError naming the file or object at fault.
void PublishSite(HostSession& session, const QString& outDir, const SiteOptions& options);
