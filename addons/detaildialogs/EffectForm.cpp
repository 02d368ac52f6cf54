/*
 * Builds an effect dialog from the table its caller supplies and keeps that description for later.
 * The same table rewrites the texts on a language change, and once a memory interface is bound the
 * form signals for its type parameter to be watched and its pages set up.
 */
#include "EffectForm.h"

#include <FormBuilder.h>

#include <QCoreApplication>

namespace {

constexpr int kWidth = 367;
constexpr int kHeight = 349;

} // namespace

// The base takes the class name from the argument because m_shape is not yet initialised when the
// base constructor runs. Copying Shape copies its pointers, not the table or strings behind them,
// so those must outlive the form: languageChange and connectMemAPI read them again.
EffectForm::EffectForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const Shape& shape)
    : DetailForm(parent, name, modal, flags, shape.className), m_shape(shape)
{
    fixSize(kWidth, kHeight);
    buildForm(shape.table, shape.count, 7);
    finishForm(kWidth, kHeight);
    mapPlaceholderLabels(shape.table, shape.count);
}

// The caption and the table's texts are looked up under the same translation context, the class
// name, so renaming it in the shape cuts both off from their translations.
void EffectForm::languageChange()
{
    setWindowTitle(QCoreApplication::translate(m_shape.className, m_shape.caption));
    FormBuilder::applyTexts(this, m_shape.table, m_shape.count, m_shape.className);
}

// Without a memory interface nothing is emitted. Otherwise the type's address is announced before
// initialisation is requested, so directly connected receivers have dealt with the registration by
// the time they set up the pages.
void EffectForm::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalRegisterNotifier(QString::fromLatin1(m_shape.typeAddress), false);
    emit signalInitialise();
}
