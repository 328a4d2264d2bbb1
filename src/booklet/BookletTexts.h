/*
 * Holds the booklet window's fixed English texts as constexpr character arrays that callers wrap
 * in QLatin1String, so each is a compile-time constant read in place rather than built at run
 * time. The page controls take the title, instructions, notes, directions and captions from here
 * by name, and notes() is the one function, choosing the note text by variant. Leading spaces and
 * runs of spaces inside the texts show exactly as written.
 */
#pragma once

#include "booklet/BookletLayout.h"

namespace quillane::booklettexts {

inline constexpr char kFrameCaption[] = "Foldwright Printer";
// Unlike the frame caption, the title starts with a space, which the title area shows as typed;
// the instructions start the same way.
inline constexpr char kTitle[] = " Foldwright Printer";

inline constexpr char kInstructions[]
    = " All Printers feed paper differently, so you need to setup an adjustment of the Foldwright to the "
      "center of the Page. We have to do this because we will print one side, and then load the pages back "
      "into the printer, face up, and print the other side. We do this by using the Test Print function on "
      "the Menu Bar. It will only print an outline box in Test Print so you wont waste printer ink during "
      "calibration.";

// The two note texts differ only in the comma after "with some printers"; the long runs of spaces
// separate NOTE 1 from NOTE 2 within one string.
inline constexpr char kShadedNotes[]
    = "NOTE 1:  The Adjustment Slider Bar, is adjustable from +10 to -10.          3 increments = about 1/8 "
      "inch.     NOTE 2:  When you run the pages back through to print the back side, with some printers, "
      "you will need to load them bottom end first, and other printers you will have to load them Top end "
      "first.";
inline constexpr char kUnshadedNotes[]
    = "NOTE 1:  The Adjustment Slider Bar, is adjustable from +10 to -10.          3 increments = about 1/8 "
      "inch.     NOTE 2:  When you run the pages back through to print the back side, with some printers "
      "you will need to load them bottom end first, and other printers you will have to load them Top end "
      "first.";

inline constexpr char kDirectionsTitle[] = "Directions:";
inline constexpr char kDirections[]
    = "It's best to do the calibration first so we don't use a lot of ink trying to set the image to the "
      "center of the page. Go to Test Print on the Menu Bar and print one sheet. Then load it back into the "
      "printer face up, bottom end in first. Test Print that sheet again on the other side. Now hold the "
      "sheet up to the light and see if the image on the front page lines up with the one on the back of the "
      "page. If it doesn't, adjust the sliderbar up or down and Test Print another copy. Repeat this untill "
      "both sides line up. When you are satisfied with the calibration, you can start printing out your "
      "Foldwright using Print on the Menu Bar. ";
// createTexts shows this and the next three texts in Text300 to Text303, in this order.
inline constexpr char kPrintTwenty[]
    = "You need to Print about 20 Pages just like this Front Page example below. ";
inline constexpr char kLoadBack[]
    = "Then you need to load them back into the printer face up. Print 20 pages again. After this is done, "
      "you will have 20 pages printed on both sides. You will be able to flip throught the pages like a "
      "Foldwright.";
inline constexpr char kTrimAndFold[]
    = "After you print both sides of the 20 copies, trim the access paper from all 4 sides, and fold them in "
      "half. Do the same for the cover Page. Put 3  staples through the center of the pages.";
inline constexpr char kFinished[] = "Finished Product, a new Foldwright.";

inline constexpr char kFoldStaple[] = "Fold / Staple";
inline constexpr char kUp[] = "Up";
inline constexpr char kDown[] = "Down";
inline constexpr char kScreenResolution[] = "Screen Resolution";

inline constexpr char kHelp[]
    = "   If this does not print good, your print settings might have to be changed. "
      "Best results are on a Laser Printer.";

inline constexpr char kSaveTitle[] = "Save con (Calibration) files only";
// Each filter is a run of description and pattern pairs with | between every part.
inline constexpr char kSaveFilter[] = "Calibration files (*.cal)|*.cal|";
inline constexpr char kOpenTitle[] = "Open Calibration files only";
inline constexpr char kOpenFilter[]
    = "Calibration files (*.cal)|*.cal|text files (*.txt)|*.txt|All files(*.*)|*.*";

// The example panel's captions, Label200..Label207.
inline constexpr const char *kExampleCaptions[] = {
    "Front of Page",
    "Back  of Page",
    "Rightside Up",
    "Upside Down",
    "Front of Page",
    "Back  of Page",
    "Rightside Up",
    "Upside Down",
};

// Any variant other than Shaded gets the unshaded notes.
inline const char *notes(BookletVariant variant)
{
    return variant == BookletVariant::Shaded ? kShadedNotes : kUnshadedNotes;
}

} // namespace quillane::booklettexts
