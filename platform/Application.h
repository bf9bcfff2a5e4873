#pragma once
// The application object: title, forms, message loop and the default exception handler.
#include <QApplication>
#include <memory>

#include "Forms.h"

class TApplication {
public:
    // Creates the Qt application unless one exists already (tests make their own).
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    String Title() const { return title_; }
    void SetTitle(const String& title);

    // Creates a form; the reference is set before the form's OnCreate runs. The first
    // form created becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T();
        reference = form;
        Adopt(form);
    }

    TForm* MainForm() const { return mainForm_; }
    // Runs the message loop until the main form closes; returns the exit code.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The default exception handler: shows the message in a box and lets the program go on.
    void ShowException(const String& message);

    // A modal box with an OK button, plain text.
    void MessageBox(const String& text, const String& caption);

private:
    void Adopt(TForm* form);

    std::unique_ptr<QApplication> ownApp_;
    String title_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    bool terminated_ = false;
};

extern TApplication* Application;
