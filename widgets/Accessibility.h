#pragma once

class QObject;

namespace vialwright {

// What a screen reader meets of the widget layer, installed once for the whole program: one
// factory that gives Qt the interfaces of the window and its panels (WindowAccessible), of a
// field bound to an UpDown (UpDownAccessible) and of a StringGrid and its cells
// (StringGridAccessible), of a report box read as a report (ReportBoxAccessible), of a report
// view (ReportViewAccessible) and of an announcer's status region (Announcer), and one handler of Qt's accessibility events, through which a
// grid's editor is heard as the current cell it edits.
//
// Safe to call more than once. The window calls it before it builds its controls, and every
// widget that needs it calls it as it is made.
void InstallAccessibility();

// While an object is muted, nothing that Qt would tell a screen reader about it is told; its
// owner tells what matters itself.
void SetAccessibilityMuted(QObject* object, bool muted);
[[nodiscard]] bool AccessibilityMuted(const QObject* object);

} // namespace vialwright
