import QtQuick
import Ombrel

// The text cursor of the editor's fields.
Rectangle {
    width: 2
    color: Theme.colors.primary
}
