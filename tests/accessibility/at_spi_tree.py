# SPDX-FileCopyrightText: 2026 Ombrel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads one of Ombrel's screens through the accessibility bus, as a screen reader does, and fails
on any control shown without a name, or when a control a user looks for is missing. The screen is
reached from the dashboard by the controls' accessible actions alone.
Usage: at_spi_tree.py dashboard|editor|settings|login"""

import sys
import time

import pyatspi

# The roles of what a user can operate: each needs a name a screen reader can say.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SLIDER,
}


def wait_for(condition, what, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"timed out waiting for {what}")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower() == "ombrel":
            return app
    return None


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def shown(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def is_control(node):
    role = node.getRole()
    if role in CONTROL_ROLES:
        return True
    return role == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE)


def controls(app):
    return [node for node in walk(app) if is_control(node) and shown(node)]


def named(app, name, role=None):
    for node in controls(app):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def press(node):
    actions = node.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index).lower() in ("press", "click", "activate", "toggle"):
            actions.doAction(index)
            return
    sys.exit(f"'{node.name}' ({node.getRoleName()}) offers no press action")


def check_screen(app, screen, expected):
    """The screen's controls all have names, and those a user looks for are there."""
    nodes = controls(app)
    unnamed = [f"{node.getRoleName()} in {node.parent.getRoleName() if node.parent else '-'}"
               for node in nodes if not node.name.strip()]
    if unnamed:
        sys.exit(f"{screen}: {len(unnamed)} of {len(nodes)} controls have no name: {unnamed}")
    names = {node.name for node in nodes}
    missing = [name for name in expected if name not in names]
    if missing:
        sys.exit(f"{screen}: no control named {missing}; the controls are {sorted(names)}")
    print(f"{screen}: {len(nodes)} controls, all named")


def main(screen):
    app = wait_for(application, "the application on the accessibility bus")
    # The intro gives way to the dashboard after five seconds.
    wait_for(lambda: named(app, "Ny anteckning"), "the dashboard")
    if screen == "dashboard":
        check_screen(app, "dashboard", ["Ny anteckning", "Sök", "Logga in för sync", "Inköpslista", "Veckoplan",
                                        "Idéer", "Alla anteckningar", "Favoriter", "Papperskorg", "Inställningar"])
        card = named(app, "Idéer", pyatspi.ROLE_LIST_ITEM)
        if not card.description.startswith("Favorit, "):
            sys.exit(f"the favourite card's description is '{card.description}'")
        # A press reaches the application's own round buttons, as it reaches Qt's.
        press(named(app, "Byt till mörkt läge"))
        wait_for(lambda: named(app, "Byt till ljust läge"), "the theme button to answer a press")
    elif screen == "editor":
        press(named(app, "Idéer", pyatspi.ROLE_LIST_ITEM))
        wait_for(lambda: named(app, "Lägg till tagg"), "the editor")
        check_screen(app, "editor", ["Tillbaka", "Favorit", "Bifoga bild", "Fler val", "Titel",
                                     "Anteckningens text", "Lägg till tagg"])
    elif screen == "settings":
        press(named(app, "Inställningar"))
        wait_for(lambda: named(app, "Spara"), "the settings")
        check_screen(app, "settings", ["Tillbaka", "Spara", "Följ system", "Ljust", "Mörkt"])
    elif screen == "login":
        press(named(app, "Logga in för sync"))
        wait_for(lambda: named(app, "Email"), "the login screen")
        check_screen(app, "login", ["Tillbaka", "Email", "Skicka kod"])
    else:
        sys.exit(f"no screen called {screen}")


if __name__ == "__main__":
    main(sys.argv[1])
