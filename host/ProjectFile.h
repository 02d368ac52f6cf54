#pragma once

// The host's project file: the editor component's saved state inside a
// small envelope of the host's own (a signature, the layout number, the
// length and a check sum of the state), so that a file that is not a
// project, or one cut short or damaged, is told apart before the
// component is handed a byte of it.

#include <QByteArray>
#include <QString>

namespace ProjectFile {

// The largest component state a project holds.
constexpr qint64 kMaxState = 16 * 1024 * 1024;

// The file's bytes for the component's state.
QByteArray wrap(const QByteArray& state);

enum class Outcome {
    Loaded,  // `state` holds the component's state
    Missing, // there is no file of that name
    Refused, // `reason` says in words why it is not a project
};

struct Contents {
    Outcome outcome = Outcome::Refused;
    QByteArray state;
    QString reason;
};

// Reads a project file, changing nothing.
Contents read(const QString& path);
// Takes the bytes of a project file apart.
Contents unwrap(const QByteArray& bytes);

} // namespace ProjectFile
