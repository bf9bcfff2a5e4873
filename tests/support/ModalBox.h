#pragma once
// Answers modal message boxes from a timer, so the real nested loop runs: each box that
// comes up is recorded (text and title) and closed after the given delay.
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QMessageBox;

struct SeenBox {
    std::string text;
    std::string title;
};

class ModalBoxes {
public:
    explicit ModalBoxes(int closeAfterMs = 0);
    ~ModalBoxes();
    ModalBoxes(const ModalBoxes&) = delete;
    ModalBoxes& operator=(const ModalBoxes&) = delete;

    const std::vector<SeenBox>& Seen() const { return seen_; }
    std::vector<std::string> Texts() const;
    // Runs while the box is still open, before it is closed.
    std::function<void(QMessageBox*)> whileOpen;

private:
    void Poll();
    QTimer timer_;
    int closeAfterMs_;
    QMessageBox* current_ = nullptr;
    qint64 openedAt_ = 0;
    std::vector<SeenBox> seen_;
};

// Processes events until the condition holds or the time runs out; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
