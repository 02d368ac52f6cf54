#pragma once

// Small services every add-on's windows share: reaching the voice document
// through the memory API, opening another add-on's editor, greying a group
// of controls, the voice-name rule, and the stop of a transmission that a
// progress window shows.

#include <VoiceNameGlyphs.h>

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

// The most characters a musician can type into a voice name.
inline constexpr int kVoiceNameLength = 10;
// What stands in for a byte of a name that has no glyph.
inline constexpr char16_t kNameStandIn = NS_VoiceNameGlyphs::kStandIn;
// A name as the document holds it may carry any byte the instrument sent,
// control bytes included. Every window shows it through this: without its
// padding blanks, one character per byte, each control byte drawn as
// kNameStandIn, so the name stays on one line and keeps its length.
QString shownVoiceName(const QString& stored);
// The name `typed` stands for when the musician edited the shown form of
// `stored`: what they left as it was at the start and at the end keeps the
// bytes it showed, stand-ins included; only what lies between is what they
// typed. Unchanged text gives `stored` back without its padding blanks.
QString typedVoiceName(const QString& typed, const QString& stored);
// A name edit as every name field takes it: `unchanged` when the text is
// the shown form of `stored` (nothing is to be written then); otherwise
// typedVoiceName's result made ASCII, with `ascii` false when refused.
struct EditedVoiceName {
    QString name;
    bool unchanged = false;
    bool ascii = true;
};
EditedVoiceName editedVoiceName(const QString& typed, const QString& stored);
// The warning shown for a refused name, titled kMessageTitle.
void warnAsciiOnly(QWidget* parent);
// The warning shown when the document would not send a voice to the
// instrument (a byte a dump cannot carry, or a block it cannot place),
// naming the voice by its number (counted from 1) and name; titled
// kMessageTitle.
void warnVoiceNotSent(QWidget* parent, int number, const QString& name);

// One transmission that a progress window shows: whether it still runs
// and whether any of it went out, so that Escape can stop it and the
// musician hears what the instrument was left with. GUI thread only.
class TransmissionRun {
public:
    // The transmission starts (its first message may already be out when
    // the start returns).
    void begin();
    // A progress report of the document, in percent; one between 1 and 99
    // means part of the dump went out.
    void progress(int percent);
    // Complete, or never started: nothing left to stop.
    void end() { m_running = false; }
    bool running() const { return m_running; }
    // Escape: while the transmission runs, the document stops it.
    void stop(IMemAPI* memAPI);
    // The output did not take lostMessages of the dump: the run is over.
    void failed(int lostMessages)
    {
        m_running = false;
        m_lost = lostMessages;
    }
    // After the window's run: when stop() cut a dump of which part went
    // out, or the output did not take all of it, the musician is told that
    // the instrument does not hold it whole.
    void reportStop(QWidget* parent);
    // The text that names a send the output did not take whole.
    static QString failureText(int lostMessages);

private:
    int m_lost = 0;
    bool m_running = false;
    bool m_partSent = false;
    bool m_cut = false;
};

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
