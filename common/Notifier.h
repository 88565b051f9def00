#pragma once

#include <QString>

// Tells the user something from deep inside the program (database, settings,
// language table) without those layers knowing about windows. The application
// installs one that shows message boxes; tests install a recorder.
class Notifier {
public:
    virtual ~Notifier() = default;

    // An information or error message; returns when the user has seen it.
    virtual void message(const QString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool question(const QString& text) = 0;

    static Notifier& current();
    // Installs a notifier (not owned); nullptr restores the silent default,
    // which answers every question with no.
    static void install(Notifier* notifier);
};

class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier& notifier) { Notifier::install(&notifier); }
    ~ScopedNotifier() { Notifier::install(nullptr); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;
};
