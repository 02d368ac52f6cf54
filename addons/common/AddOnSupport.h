#pragma once

// Small services every add-on's windows share: reaching the voice document
// through the memory API, opening another add-on's editor, greying a group
// of controls, and the voice-name rule.

#include <QList>
#include <QString>

#include <cstddef>

class IClientServices;
class IHalvarVoiceData;
class IMemAPI;
class QObject;
class QUuid;
class QWidget;

namespace NS_AddOn {

// The document's voice-data interface, or null without a memory API or
// when the document is of another kind.
IHalvarVoiceData* voiceData(IMemAPI* memAPI);

// How many voices bank `bank` holds: every place the document answers
// for, also one whose name is empty (a name may begin with a zero byte).
// 0 without a document or for a bank it does not have.
int voicesInBank(IHalvarVoiceData* vd, short bank);

// Editor `number` of the add-on `addOnId`, opened and shown through the
// server; the window, or null (commands open none).
QWidget* openEditor(IClientServices* services, const QUuid& addOnId, int number);

// setEnabled on every descendant of `parent` that inherits `className`;
// nothing without a memory API.
void setChildrenEnabled(QObject* parent, IMemAPI* memAPI, const QString& className, bool enable);

// Voice names are ASCII: a yen sign becomes a backslash; a name with any
// other character of code 128 or above is refused (ok false).
QString asciiVoiceName(const QString& typed, bool* ok);
// The warning shown for a refused name, titled kMessageTitle.
void warnAsciiOnly(QWidget* parent);
// The warning shown when the document would not send a voice to the
// instrument (a byte a dump cannot carry, or a block it cannot place),
// naming the voice by its number (counted from 1) and name; titled
// kMessageTitle.
void warnVoiceNotSent(QWidget* parent, int number, const QString& name);

// Keyboard focus moves through the widgets in this order; null entries
// are passed over.
void chainFocus(const QList<QWidget*>& widgets);
// The same through the form's children of these object names.
void chainFocus(QWidget* form, const char* const* names, std::size_t count);
template <std::size_t N>
void chainFocus(QWidget* form, const char* const (&names)[N])
{
    chainFocus(form, names, N);
}

inline const char* const kMessageTitle = "Corliss Editor";

} // namespace NS_AddOn
