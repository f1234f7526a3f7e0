#pragma once

#include <QString>

namespace raz {

// Long jobs report through this interface; the desktop shows a progress dialog,
// the command line and tests record or ignore it.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void start(const QString& caption, int maximum, bool canCancel) = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setValue(int value) = 0;
    // True once the user asked to stop (only where start() allowed cancelling).
    virtual bool cancelled() const = 0;
    virtual void finish() = 0;

    static Progress& current();
    static Progress* install(Progress* progress);
};

// A progress that shows nothing.
class NullProgress : public Progress {
public:
    void start(const QString&, int, bool) override {}
    void setText(const QString&) override {}
    void setValue(int) override {}
    bool cancelled() const override { return false; }
    void finish() override {}
};

// Starts a progress report for the lifetime of the guard.
class ProgressScope {
public:
    ProgressScope(const QString& caption, int maximum, bool canCancel = false)
    {
        Progress::current().start(caption, maximum, canCancel);
    }
    ~ProgressScope() { Progress::current().finish(); }
    void step(int value) { Progress::current().setValue(value); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

} // namespace raz
