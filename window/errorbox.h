// Errors raised inside an event are shown to the user here, and the program
// goes on.
#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace errorbox {

// A modal box with the critical icon, an OK button and the application's
// name as its title. The message gets a full stop if it lacks one.
void show(QWidget *parent, const QString &message);

// Runs the work of one event; an error it raises ends up in the box.
template<typename Work>
void guard(QWidget *parent, Work &&work)
{
    try {
        work();
    } catch (const std::exception &error) {
        show(parent, QString::fromUtf8(error.what()));
    }
}

} // namespace errorbox
