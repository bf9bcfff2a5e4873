#include "Application.h"

#include <QMessageBox>

TApplication* Application = nullptr;

namespace {

// Last line of defence: an exception must never unwind through Qt's event dispatch.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        Guarded([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

QMessageBox* PlainBox(const String& text, const String& caption)
{
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(ToQ(caption));
    box->setText(ToQ(text));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

}  // namespace

void Guarded(const std::function<void()>& code)
{
    try {
        code();
    } catch (const Exception& e) {
        if (Application) Application->ShowException(e.Message());
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(e.what());
    } catch (...) {
        if (Application) Application->ShowException("Unknown error");
    }
}

TApplication::TApplication(int& argc, char** argv)
{
    if (!QApplication::instance()) ownApp_ = std::make_unique<TQtApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication()
{
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const String& title)
{
    title_ = title;
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(ToQ(title));
}

void TApplication::Adopt(TForm* form)
{
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
}

int TApplication::Run()
{
    if (terminated_) return 0;
    if (mainForm_) mainForm_->Show();
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    terminated_ = true;
    QApplication::quit();
}

void TApplication::ShowException(const String& message)
{
    std::unique_ptr<QMessageBox> box(PlainBox(message, title_));
    box->setIcon(QMessageBox::Critical);
    box->exec();
}

void TApplication::MessageBox(const String& text, const String& caption)
{
    std::unique_ptr<QMessageBox> box(PlainBox(text, caption));
    box->exec();
}
