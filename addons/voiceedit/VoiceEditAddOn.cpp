/*
 * Offers the server one editor and builds its window on request. The services pointer kept by
 * initialise() is handed to each window, so initialise() has to come before createEditor(), or the
 * window has no server to send its requests to.
 */
#include "VoiceEditAddOn.h"

#include "VoiceEditIEditorExtensions.h"

#include <SharedSettings.h>
#include <corliss_export.h>

#include <QString>

#include <new>

HRESULT VoiceEditAddOn::initialise(IMemAPI*, IClientServices* services)
{
    m_services = services;
    return S_OK;
}

HRESULT VoiceEditAddOn::notify(int)
{
    return S_OK;
}

int VoiceEditAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return 1;
}

TEditorDescriptor* VoiceEditAddOn::editorDescriptor(int number, HRESULT* out)
{
    TEditorDescriptor* d = nullptr;
    if (number == 1) {
        d = newEditorDescriptor(GUID_VoiceEditAddOn);
        if (d) {
            d->title = new (std::nothrow) QString(QStringLiteral("Edit"));
            d->flags = TEditorDescriptor::SingleInstance | TEditorDescriptor::KeepOnClose;
            // A descriptor without a title is dropped, so the caller gets either a complete one or
            // null with E_FAIL.
            if (!d->title) {
                delete d;
                d = nullptr;
            }
        }
    }
    if (out)
        *out = d ? S_OK : E_FAIL;
    return d;
}

QWidget* VoiceEditAddOn::createEditor(int, HRESULT* out)
{
    if (out)
        *out = S_OK;
    auto* window = new (std::nothrow) VoiceEditIEditorExtensions(this, m_services, nullptr, nullptr, {});
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

IEditorExtensions* VoiceEditAddOn::editorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    // IEditorExtensions is the window's second base, so its address differs from the QWidget's and
    // only a real cast finds it.
    auto* editor = dynamic_cast<VoiceEditIEditorExtensions*>(window);
    return editor ? static_cast<IEditorExtensions*>(editor) : nullptr;
}

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    return new (std::nothrow) VoiceEditAddOn;
}
