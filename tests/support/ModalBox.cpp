#include "ModalBox.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

ModalBoxes::ModalBoxes(int closeAfterMs) : closeAfterMs_(closeAfterMs)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
}

ModalBoxes::~ModalBoxes() { timer_.stop(); }

std::vector<std::string> ModalBoxes::Texts() const
{
    std::vector<std::string> r;
    for (const auto& b : seen_) r.push_back(b.text);
    return r;
}

void ModalBoxes::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (box != current_) {
        current_ = box;
        openedAt_ = now;
        const QByteArray text = box->text().toUtf8();
        const QByteArray title = box->windowTitle().toUtf8();
        seen_.push_back({std::string(text.constData(), static_cast<size_t>(text.size())),
                         std::string(title.constData(), static_cast<size_t>(title.size()))});
    }
    if (now - openedAt_ < closeAfterMs_) return;
    if (whileOpen) whileOpen(box);
    current_ = nullptr;
    box->done(QMessageBox::Ok);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
