// The rows the knowledge-base windows browse and edit. Each sets a window's
// data set up before it is opened:
//   call types        major types (qxptmajr); minor types of a major
//                     (qxptminr, parameter :code)
//   problems          the standard problems of a minor and major call type
//                     (qxstdprb, :mincode, :majcode), keyed by code
//   links             a problem's (:code) links to resolutions (qxprlink)
//                     with the resolution's description, surest first
//   resolutions       the standard resolutions (qxrslhed) and a
//                     resolution's (:code) numbered steps (qxrsldet)
//   the browser       a call type's problems (:majcode, :mincode), a
//                     problem's (:pcode) resolutions by confidence and a
//                     resolution's (:rcode) steps, read only
#pragma once

class TOEDataSet;

void PrepareMajorTypeChoices(TOEDataSet& rows);
void PrepareMinorTypeChoices(TOEDataSet& rows);
void PrepareStandardProblems(TOEDataSet& rows);
void PrepareProblemLinks(TOEDataSet& rows);
void PrepareResolutions(TOEDataSet& rows);
void PrepareResolutionSteps(TOEDataSet& rows);

void PrepareBrowserProblems(TOEDataSet& rows);
void PrepareBrowserResolutions(TOEDataSet& rows);
void PrepareBrowserSteps(TOEDataSet& rows);
