#pragma once
// Everything the generator draws. Each function paints one image (or one
// frame of an animation) onto a canvas of the size the asset table gives.
#include "Canvas.h"

#include <string>
#include <string_view>

namespace gen::art {

// --- blocks and boxes -------------------------------------------------------
// A grid block filling the canvas; with a shadow the body leaves the shadow
// margin free on every side.
void gridBlock(Canvas& c, Rgba colour, bool shadow);
// A box whose size is in its name: the body fills the canvas, or is inset
// by the shadow margin when it carries a shadow.
void insetBox(Canvas& c, Rgba colour, bool shadow);
// A grid block with printed text, for the headers of the menus (tinted grey at
// run time, so the body is white and the text dark).
void headerBlock(Canvas& c, std::string_view title, double titleX, double titleY, double px, bool shadow);
void facebookBlock(Canvas& c, bool shadow, bool glyphOnly);

// --- text labels and buttons -----------------------------------------------
// A label printed on a red block: white text, or when lit a white plate with red text.
void blockLabel(Canvas& c, std::string_view text, bool lit, double px);
void twoLineLabel(Canvas& c, std::string_view top, std::string_view bottom, Rgba topColour,
                  Rgba bottomColour);
// A flat button of its own colour; lit inverts it.
void button(Canvas& c, std::string_view text, Rgba base, bool lit);
void plainText(Canvas& c, std::string_view text, double px, Rgba colour, double y);
// The level number of a level-menu block, standing above its row of star dots.
void levelNumber(Canvas& c, int level, double dotsX, double dotsY, bool lit);
void zoneCaption(Canvas& c, std::string_view text, double y); // t_memory & co.

// --- icons -----------------------------------------------------------------
enum class Medal { Eye, Star, Lightning };
void medal(Canvas& c, Medal kind, bool lit, bool ringed);
void noAward(Canvas& c);
void ribbon(Canvas& c);
void badge(Canvas& c);
void triangle(Canvas& c, Rgba colour, bool pointsUp);
void marker(Canvas& c);
void cross(Canvas& c, Rgba colour, double thickness);
void arrowLeft(Canvas& c, Rgba colour);
void arrowGlow(Canvas& c);
void arrowDown(Canvas& c, Rgba colour, bool doubled);
void dot(Canvas& c, Rgba colour);
void tapMarker(Canvas& c);
void explosionBit(Canvas& c);
enum class Shape { Circle, Cross, Minus, Plus, Rhomb, Square, Tick, Triangle };
void shape(Canvas& c, Shape s, double size);
void glowBox(Canvas& c, Rgba colour, int body);
void frameBox(Canvas& c, int border, Rgba colour);
void strip(Canvas& c, bool shadow);
void gradientBand(Canvas& c);
void hazardStripes(Canvas& c, bool vertical);
void wallGlow(Canvas& c);
void separator(Canvas& c, bool vertical);
void userIcon(Canvas& c);
void promoIcon(Canvas& c, int index);
void appIcon(Canvas& c, bool fullBleed); // the web page's icons
void cardBack(Canvas& c);
void instructionTap(Canvas& c);
void clockFrame(Canvas& c);
void pushWindow(Canvas& c, int openingTop, int openingHeight);

// --- panels and windows ------------------------------------------------------
void dropPanel(Canvas& c);
void window(Canvas& c);
void innerShadow(Canvas& c);
void tableRow(Canvas& c, int greyLevel);

// --- backgrounds (1136 x 720, offsets measured from the centre) ------------------
void wall(Canvas& c);
void slotGrid(Canvas& c, int cols, int rows, int cell, int gap, int left, int top);
void launchImage(Canvas& c);
void edgeDodge(Canvas& c);
void centerBurn(Canvas& c);
void patternBackground(Canvas& c, int round);
void zoneBackground(Canvas& c);
void zoneFront(Canvas& c);
void trackBackground(Canvas& c);
void flashBackground(Canvas& c);
void figureBackground(Canvas& c, int hole);
void figureWindow(Canvas& c);

// --- animation frames ----------------------------------------------------------
void countdown(Canvas& c, int frame);      // "321go_%03d.png", 62 frames
void goSign(Canvas& c, int frame);         // "go_%03d.png", 18 frames
void logoCube(Canvas& c, int frame);       // "logolike_%03d.png", 30 frames
void awardGlow(Canvas& c, int frame);      // "aglow_%03d.png", 14 frames
void flip(Canvas& c, int frame, bool red); // "flip_red_%03d.png" / "flip_grey_%03d.png", 12 frames
void proLight(Canvas& c, int frame);       // "pro_light_%03d.png", 29 frames
void loadingCube(Canvas& c, int frame);    // "rCube_%03d.png", 50 frames

} // namespace gen::art
