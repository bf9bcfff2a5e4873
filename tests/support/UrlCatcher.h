#pragma once
// Records the addresses handed to the browser instead of starting one, for as long as it lives.
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    std::vector<std::string> opened;
public slots:
    void Open(const QUrl& url);
};
