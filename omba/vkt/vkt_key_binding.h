// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The key of a button that is out of the Tab order, told to assistive
// technology: the key binding of the button's action (press, or toggle for
// a checkable button) and its accelerator, as AT-SPI reads them. Qt
// exposes a button's mnemonic there, but not a key that a shortcut of the
// window presses, and nothing at all for a checkable button.

class QAbstractButton;
class QKeySequence;

// Exposes `key` as the key binding of `button`, which keeps Qt's role,
// name, description, state and actions of a button otherwise. The key
// itself is the caller's: this only tells it.
void vkt_expose_key_binding(QAbstractButton* button, const QKeySequence& key);
