// The answers a page leaves in G.DialogResult, named once. A page clears the
// answer as it opens (AnswerNone); OK and Cancel answer 1 and 2 on every
// page; a page with further buttons answers with their numbers, named here
// by page. In a series (BatchMode BatchAutomatic) a procedure takes
// DialogResult as the answer its page would have given.
#pragma once

namespace sorvan {

enum PageAnswer : int {
  AnswerNone = 0,
  AnswerOk = 1,
  AnswerCancel = 2,

  // Page 1x, the acceptance of a one-shot background.
  AnswerSubtract = 1,
  AnswerUndo = 2,
  AnswerKeep = 13,
  AnswerAnotherPass = 14,
  AnswerNewEndPoints = 15,
  AnswerNewSegment = 16,
  AnswerNewTougaardC = 17,

  // The background polynomial page (besides 1 subtract and 2 cancel).
  AnswerPolynomialKeep = 273,
  AnswerPolynomialAnotherPass = 274,
  AnswerPolynomialRecompute = 275,

  // The fit background page.
  AnswerFitBackgroundSubtract = 1200,
  AnswerFitBackgroundKeep = 1201,
  AnswerFitBackgroundConfirm = 1202,

  // The fit finished page (24x): back to the start values, the limits or the
  // fitted background.
  AnswerBackToStartValues = 243,
  AnswerBackToLimits = 244,
  AnswerBackToFitBackground = 245,

  // The quantification page (21x): the three buttons whose purpose is left
  // open only answer.
  AnswerQuantificationButton1 = 213,
  AnswerQuantificationButton2 = 214,
  AnswerQuantificationButton3 = 215,

  // The print page (9x): its options first.
  AnswerPrintOptions = 93,

  // The window texts page (22x): Cancel, and the defaults taken.
  AnswerWindowTextsCancel = 222,
  AnswerWindowTextsDefaults = 1,

  // The transmission coefficient page (35x): compute the function again, fit
  // it, or leave the editor. Shown by the search of the coefficients from
  // reference lines, its first two buttons go back to the reference-line
  // page and search again.
  AnswerTransmissionRecompute = 352,
  AnswerTransmissionFit = 353,
  AnswerTransmissionCancelled = 354,

  // The reference-line page (38x): its OK starts the search of the
  // coefficients, which shows page 35x with this answer standing, so that
  // the page leaves the window's reference curve unscaled.
  AnswerReferenceLineSearch = 383,
};

}  // namespace sorvan
