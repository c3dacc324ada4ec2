/*
 * Runs the shared gain-editor typed suites for gestures, layout, setting notices and text against
 * the Undrel editor, with UndrelEditorTraits supplying what those suites build.
 */
#include "UndrelEditorTraits.h"
#include "gaineditor/GainEditorGestureTests.h"
#include "gaineditor/GainEditorLayoutTests.h"
#include "gaineditor/GainEditorSettingNoticeTests.h"
#include "gaineditor/GainEditorTextTests.h"

// The tests both gain editors pass alike, as Undrel's.
INSTANTIATE_TYPED_TEST_SUITE_P(Undrel, GainEditorGestureTest, UndrelEditorTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Undrel, GainEditorLayoutTest, UndrelEditorTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Undrel, GainEditorSettingNoticeTest, UndrelEditorTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Undrel, GainEditorTextTest, UndrelEditorTraits);
