#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every page and dialog of the settings library and of the main program,
// opened one after another on the settings of the current folder, each
// shown (offscreen where there is no display) and handed to a visitor while
// it is up. A sheet's pages and a page's user tabs are visited one by one,
// each under a name of its own.
class ScreenCatalog {
public:
    using Visit = std::function<void(const QString& name, QWidget& window)>;

    // A settings file with two stations (the second with two users), its
    // order and notice folders, and an order database with categories,
    // items and build cards, written into folder.
    static bool WriteSampleFolder(const QString& folder);
    // Writes the sample into folder and makes it the working folder and the
    // program's folder, where the dialogs open their order database; the
    // caller gives the program's folder back (SetModuleFolder) when done.
    static bool UseSampleFolder(const QString& folder);

    // Visits every page and dialog; the number of visits.
    static int VisitAll(const Visit& visit);

    // A name fit for a file: lower case, words joined by '-'.
    static QString Slug(const QString& text);
};
