// The floor of the start-up measurement: a bare Qt 6 dialog with 30 push buttons, as
// little as a Qt Widgets program with a keypad can do.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare Qt dialog"));
    auto* grid = new QGridLayout(&dialog);
    constexpr int kButtons = 30;
    constexpr int kColumns = 6;
    for (int i = 0; i < kButtons; ++i)
        grid->addWidget(new QPushButton(QString::number(i + 1), &dialog), i / kColumns, i % kColumns);
    dialog.show();
    return app.exec();
}
