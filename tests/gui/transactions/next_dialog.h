#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

namespace raz::test {

// Runs a step on the next modal dialog that opens; seen (when given) tells
// whether one opened within a few seconds.
inline void onNextDialog(std::function<void(QDialog*)> step, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, step, seen, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 300)
            return;
        timer->stop();
        timer->deleteLater();
        if (seen)
            *seen = dialog != nullptr;
        if (dialog)
            step(dialog);
    });
    timer->start(10);
}

} // namespace raz::test
