// What the host says at start: what did not start, in words.

#include <ComponentSite.h>
#include <HostStart.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Calls the start-up text functions with plain values and checks their wording: the problem
// reported for a missing data folder is carried into the status text, and result codes are turned
// into words.
TEST(HostStart, TheStatusSaysWhatDidNotStartInsteadOfReady)
{
    QTemporaryDir dir;
    // `filePath` only joins the names and creates nothing, so the folder and the file below it do
    // not exist when they are checked.
    const QString folder = dir.filePath(QStringLiteral("HTEDITOR/CORLISS"));
    const QString problem = HostStart::dataProblem(folder, folder + QStringLiteral("/TLMCORLISS.tpm"));
    EXPECT_TRUE(problem.contains(folder)) << problem.toStdString();

    // The flag is true here, so the problem alone has to keep "ready" out; the match is on
    // substrings, so even "already" would fail it.
    const QString text = HostStart::statusText(true, {problem}, {}, {}, QStringLiteral("Corliss Simulator"));
    EXPECT_FALSE(text.contains(QLatin1String("ready"))) << text.toStdString();
    EXPECT_TRUE(text.contains(problem));

    const QString ready = HostStart::statusText(true, {}, {QStringLiteral("Synth:out")},
                                                {QStringLiteral("Synth:in")}, QStringLiteral("Corliss Simulator"));
    EXPECT_TRUE(ready.startsWith(QLatin1String("Editor ready"))) << ready.toStdString();
    EXPECT_TRUE(ready.contains(QLatin1String("Synth:out")) && ready.contains(QLatin1String("Synth:in")));
    EXPECT_TRUE(ready.contains(QLatin1String("Corliss Simulator")));

    // The reverse case: no problem is listed, yet the false flag alone must rule out "ready".
    EXPECT_FALSE(HostStart::statusText(false, {}, {}, {}, QString()).contains(QLatin1String("ready")));
}

TEST(HostStart, ResultCodesReadAsWords)
{
    for (HRESULT hr : {E_FAIL, E_NOTIMPL, E_NOINTERFACE, E_POINTER, E_UNEXPECTED, E_OUTOFMEMORY, E_INVALIDARG,
                       REGDB_E_CLASSNOTREG, STG_E_MEDIUMFULL}) {
        const QString text = hresultText(hr);
        EXPECT_FALSE(text.contains(QLatin1String("0x"))) << text.toStdString();
        // Length alone would let a bare code such as 0x80004005 pass with its 10 characters, hence
        // the separate "0x" check.
        EXPECT_GT(text.size(), 8);
    }
    // A code without a text of its own still says that it is an error.
    EXPECT_TRUE(hresultText(HRESULT(0x80123456u)).contains(QLatin1String("error code 0x80123456")));
}
