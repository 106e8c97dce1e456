// The calculator window IDD_MAIN: the engine's handlers on real widgets. The window side
// implements the window operations on its controls, routes clicks and menu commands
// through the command table and key presses through the key table before the focused
// control sees them.
#pragma once

#include "calc_engine.h"
#include "dialog_template.h"
#include "key_mapper.h"

#include <QFont>
#include <QIcon>
#include <memory>

namespace kesvo {

class CClipboardActions;

// The engine is the first base, at the window's own address: the tables' handlers are
// engine members called through pointers to CCalcDlg members, and so no adjustment of the
// object pointer is needed (which UndefinedBehaviorSanitizer's checks also rely on).
class CCalcDlg : public CCalcEngine, public IWindowOps, public CTemplateDialog {
public:
    explicit CCalcDlg(QWidget* parent = nullptr);
    ~CCalcDlg() override;

    // A command: a click (code 0) or a menu choice with the id. The command table first,
    // then the standard commands "OFF" (IDOK), cancel (IDCANCEL) and help (ID_HELP); other
    // notification codes run nothing.
    void OnCommand(int id, int notifyCode);
    // A system command; the about item's id (16, low four bits ignored) opens the about box.
    // Returns whether it was handled; the others are left to the default handling.
    bool OnSysCommand(unsigned command);

    void OnAbout();
    void OnHomePage();

    // The key mapping that the key table is read through (tests load other layouts).
    CKeyMapper& keyMapper() { return m_keyMapper; }

    // Window operations.
    std::string ReadDisplay() const override;
    void WriteDisplay(std::string_view text) override;
    void WriteMemoryDisplay(std::string_view text) override;
    int AppendTapeLine(std::string_view line) override;
    int DropOldestTapeLine() override;
    void ShowTapeLine(int index) override;
    void SetUnitButton(int id, bool checked) override;
    void SetDisplayFont(std::string_view faceName) override;

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void OnCtlColor(QWidget& control, int id) override;
    void OnDestroy();
    void OnOK() { accept(); }
    void OnCancel() { reject(); }
    void OnHelp();
    void OnUnitClicked(int id);
    void LoadKeymap();
    void PaintNow();

    QIcon m_hIcon;
    QFont m_fontDisplay;
    CKeyMapper m_keyMapper;
    std::unique_ptr<CKeymapWatcher> m_keymapWatcher;
    bool m_keymapLoaded = false;
    CClipboardActions* m_clipboard = nullptr; // a child of the window
};

} // namespace kesvo
