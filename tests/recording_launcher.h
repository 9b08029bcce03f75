#pragma once

#include "core/url_launcher.h"

#include <QList>
#include <QUrl>

using namespace quillory;

// Records what the program asks the desktop to open, instead of starting a browser.
class RecordingLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override
    {
        asked.append(url);
        return allow;
    }
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return opens;
    }
    void reset()
    {
        allow = true;
        opens = true;
        asked.clear();
        launched.clear();
    }

    bool allow = true;
    bool opens = true; // false: the desktop fails to open what it is asked to, as without a browser
    mutable QList<QUrl> asked;
    QList<QUrl> launched;
};
