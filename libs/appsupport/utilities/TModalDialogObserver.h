#pragma once

// Lets the component see and cancel modal dialogs before the host tears it
// down.

#include <corliss_export.h>

#include <QObject>

class CORLISS_EXPORT TModalDialogObserver : public QObject
{
    Q_OBJECT
public:
    explicit TModalDialogObserver(QObject* parent = nullptr);

    QObject* qObject();
    // True while a modal dialog is open. Only reads the application's state.
    bool moreProcessingNeeded() const;

public slots:
    // Rejects the topmost modal dialog at the next pass of the event loop;
    // the ones below it stay.
    void cancelAllDialogs();
};
