#pragma once

class QLineEdit;

namespace quillory {

// A field's clear button shows only once the field holds text, and making the first one loads
// the style's picture from disk. The fields of the home screen get theirs just after they are
// first drawn, so that the first frame does not wait for it.
void enableClearButtonAfterFirstPaint(QLineEdit *field);

} // namespace quillory
