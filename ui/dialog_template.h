// A QDialog built from a dialog template of the resource data, as the Windows dialog
// manager builds it: the template's font, caption, window styles and controls, each control
// at its position converted from dialog units with that font, stacked in template order.
#pragma once

#include "resources.h"

#include <QDialog>
#include <QPointer>
#include <optional>
#include <vector>

class QMenuBar;

namespace kesvo {

struct DialogControl {
    const res::ControlTemplate* row;
    QWidget* widget;
};

class CTemplateDialog : public QDialog {
public:
    // Creates the window side of the template; menuBar (may be null) goes above the client
    // area, as a template's menu does.
    explicit CTemplateDialog(const res::DialogTemplate& tmpl, QMenuBar* menuBar = nullptr,
                             QWidget* parent = nullptr);

    // The control with this id (the first, for shared ids), or nullptr; as GetDlgItem.
    QWidget* GetDlgItem(int id) const;
    template <class W> W* DlgItem(int id) const { return qobject_cast<W*>(GetDlgItem(id)); }

    const std::vector<DialogControl>& controls() const { return m_controls; }
    const res::DialogTemplate& dialogTemplate() const { return m_template; }
    // The client area, which holds the controls (under the menu bar).
    QWidget* client() const { return m_client; }

protected:
    // The colours of a control beyond the theme's; asked again for every control when the
    // theme's colours change, as a dialog asks again on each paint.
    virtual void OnCtlColor(QWidget& control, int id) {
        (void)control;
        (void)id;
    }
    // A new palette of the theme reaches this window before its controls: the controls'
    // colours follow it here.
    void changeEvent(QEvent* event) override;
    // Places the window by its frame, title bar and border included, as Windows places a
    // window: the top-left corner of the frame at p.
    void MoveFrameTo(const QPoint& p);
    // A visible template's window opens with its frame where the template says.
    void showEvent(QShowEvent* event) override;

private:
    const res::DialogTemplate& m_template;
    QWidget* m_client;
    std::vector<DialogControl> m_controls;
    std::optional<QPoint> m_openAt;  // a visible template's frame position, until first shown
    QPointer<QObject> m_framePlacer; // places the frame when the window is next mapped
};

// The window flags that a template's window styles ask for.
Qt::WindowFlags WindowFlagsFor(std::uint32_t style, std::uint32_t exStyle);

} // namespace kesvo
