#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include "Controls.h"

void OpenWebAddress(const String& address)
{
    // Only web addresses: a stored text must never open a local file or run a program.
    const QUrl url(ToQ(address), QUrl::StrictMode);
    if (url.scheme() != "http" && url.scheme() != "https") return;
    QDesktopServices::openUrl(url);
}
