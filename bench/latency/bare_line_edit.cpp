// The floor of the key-to-pixels measurement: the least a Qt 6 Widgets program does for a
// digit key, a bare read-only QLineEdit that appends the digit (Backspace takes one back).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitLine : public QLineEdit {
public:
    DigitLine() {
        setReadOnly(true);
        setAlignment(Qt::AlignRight);
        setWindowTitle(QStringLiteral("bare Qt line edit"));
        setMinimumWidth(228);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            setText(text() + QChar(u'0' + (key - Qt::Key_0)));
        else if (key == Qt::Key_Backspace)
            setText(text().chopped(text().isEmpty() ? 0 : 1));
        else
            QLineEdit::keyPressEvent(event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DigitLine line;
    line.show();
    return app.exec();
}
