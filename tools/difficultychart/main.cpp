// Draws a world's difficulty curve: for each level, the win rate of every
// player model in the CSV (columns ending in "_win_rate"), as one coloured
// line per model over the levels, with the goals the world is tuned to (read
// from the first level's name, "2-5" is world 2): world 1's guided levels
// and floors, and for the later worlds a casual player winning every level
// at least a third of the time.
//
//   zb_difficultychart FILE.csv OUT.png

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The margins leave a plot area of 1070 by 460 pixels. The top one also holds the heading and the
// legend, which are placed at fixed heights.
constexpr int kWidth = 1200;
constexpr int kHeight = 640;
constexpr int kLeft = 90;
constexpr int kRight = 40;
constexpr int kTop = 100;
constexpr int kBottom = 80;

// One line of the chart. Each accepted CSV row adds one value to every series, so index i means
// the same level in all of them and in the list of level names.
struct Series {
    std::string name;
    std::vector<double> values;  // 0..1 per level
};

// Splits at every comma, with no support for quoted cells. An empty last cell yields no entry:
// "a,b," gives two cells, so such a row can count as too short in main.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    return out;
}

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// y is the vertical middle of the text; centred affects x only, which is otherwise the left edge.
// Text that cannot be rendered is skipped.
void Text(SDL_Renderer* r, TTF_Font* font, const std::string& text, int x, int y, SDL_Color colour, bool centred) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_Rect to{centred ? x - s->w / 2 : x, y - s->h / 2, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &to);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
}

// Draws copies shifted by one pixel both vertically and horizontally, so that flat and steep lines
// alike come out about three pixels thick.
void ThickLine(SDL_Renderer* r, int x0, int y0, int x1, int y1) {
    for (int d = -1; d <= 1; ++d) {
        SDL_RenderDrawLine(r, x0, y0 + d, x1, y1 + d);
        SDL_RenderDrawLine(r, x0 + d, y0, x1 + d, y1);
    }
}

}  // namespace

// Reads the whole CSV before SDL is touched, then draws into a memory surface, so no window is
// needed. Returns 2 for a wrong argument count and 1 when reading, fonts or saving fail.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zb_difficultychart FILE.csv OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    if (!in || !std::getline(in, line)) {
        std::fprintf(stderr, "zb_difficultychart: cannot read '%s'\n", argv[1]);
        return 1;
    }
    const std::vector<std::string> header = SplitCsv(line);
    std::vector<Series> series;
    std::vector<size_t> columns;
    for (size_t c = 0; c < header.size(); ++c) {
        if (EndsWith(header[c], "_win_rate")) {
            // The suffix has 9 characters, so "casual_win_rate" becomes the series "casual".
            series.push_back({header[c].substr(0, header[c].size() - 9), {}});
            columns.push_back(c);
        }
    }
    // The expert wins a level exactly when its best percentage reaches 90.
    size_t expertColumn = header.size();
    // An index equal to the header size means there is no such column.
    for (size_t c = 0; c < header.size(); ++c) {
        if (header[c] == "expert_percent") expertColumn = c;
    }
    // The expert goes to the front, and the row loop below relies on that: it fills series 0 first
    // and then the win rate columns in order.
    if (expertColumn < header.size()) series.insert(series.begin(), Series{"expert", {}});
    std::vector<std::string> levels;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = SplitCsv(line);
        // Blank and short rows are dropped whole, before anything is stored, which keeps the names
        // and all series the same length.
        if (cells.size() < header.size()) continue;
        levels.push_back(cells[0]);
        size_t s = 0;
        if (expertColumn < header.size())
            series[s++].values.push_back(std::stod(cells[expertColumn]) >= 90.0 ? 1.0 : 0.0);
        // The cell must start with a number, since std::stod throws otherwise.
        for (size_t c : columns) series[s++].values.push_back(std::stod(cells[c]));
    }
    if (levels.empty() || series.empty()) {
        std::fprintf(stderr, "zb_difficultychart: no levels or no win rates in '%s'\n", argv[1]);
        return 1;
    }

    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(ZB_CHART_FONT, 16);
    TTF_Font* title = TTF_OpenFont(ZB_CHART_FONT, 22);
    if (!font || !title) {
        std::fprintf(stderr, "zb_difficultychart: no font: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);

    const int plotW = kWidth - kLeft - kRight;
    const int plotH = kHeight - kTop - kBottom;
    // Centres level i in its own equal slot: with 10 levels, level 0 lies at 90 + 53 = 143.
    const auto xOf = [&](size_t i) {
        return kLeft + static_cast<int>((static_cast<double>(i) + 0.5) * plotW / static_cast<double>(levels.size()));
    };
    // Screen y grows downwards, so the rate is flipped: 1 maps to 100, 0.25 to 445 and 0 to 560.
    const auto yOf = [&](double v) { return kTop + static_cast<int>((1.0 - v) * plotH); };
    const SDL_Color ink{40, 40, 50, 255};

    // Grid, axes and labels.
    for (int p = 0; p <= 100; p += 10) {
        const int y = yOf(p / 100.0);
        // The lines at 0, 50 and 100 % are darker than the rest.
        SDL_SetRenderDrawColor(r, p % 50 == 0 ? 190 : 225, p % 50 == 0 ? 190 : 225, p % 50 == 0 ? 190 : 225, 255);
        SDL_RenderDrawLine(r, kLeft, y, kWidth - kRight, y);
        Text(r, font, std::to_string(p) + " %", kLeft - 40, y, ink, true);
    }
    for (size_t i = 0; i < levels.size(); ++i) Text(r, font, levels[i], xOf(i), kHeight - kBottom + 20, ink, true);
    // atoi stops at the dash, so "2-5" gives 2. A name without a leading number gives 0, which
    // selects the later worlds' goal and the plain heading.
    const int world = std::atoi(levels.front().c_str());
    // Dashes of 6 pixels with gaps of about the same length, in the colour set before the call.
    const auto dashed = [&](double level, int toX) {
        for (int x = kLeft; x < toX; x += 12) SDL_RenderDrawLine(r, x, yOf(level), x + 6, yOf(level));
    };
    if (world == 1) {
        // Novices win the guided levels (90 %), then no less than 25 %;
        // casual players at least half the time.
        SDL_SetRenderDrawColor(r, 230, 120, 40, 255);
        dashed(0.5, kWidth - kRight);
        SDL_SetRenderDrawColor(r, 200, 60, 60, 255);
        dashed(0.25, kWidth - kRight);
        // The guided goal spans the first four levels only, ending 20 pixels past the centre of
        // the fourth.
        if (levels.size() >= 4) dashed(0.9, xOf(3) + 20);
    } else {
        // Casual players win every level at least a third of the time.
        SDL_SetRenderDrawColor(r, 230, 120, 40, 255);
        dashed(1.0 / 3.0, kWidth - kRight);
    }
    const std::string heading =
        world > 0 ? "World " + std::to_string(world) + ": win rate per level" : "Win rate per level";
    Text(r, title, heading, kWidth / 2, 26, ink, true);
    Text(r, font, "level", kWidth / 2, kHeight - 25, ink, true);

    // Colours repeat from the fifth series on.
    const SDL_Color colours[] = {{60, 60, 60, 255}, {40, 120, 220, 255}, {220, 80, 40, 255}, {40, 160, 80, 255}};
    for (size_t s = 0; s < series.size(); ++s) {
        const SDL_Color c = colours[s % 4];
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        // Written as i + 1 < size because size() - 1 would wrap if the list were empty. A single
        // level gives no line, only its dot.
        for (size_t i = 0; i + 1 < series[s].values.size(); ++i) {
            ThickLine(r, xOf(i), yOf(series[s].values[i]), xOf(i + 1), yOf(series[s].values[i + 1]));
        }
        for (size_t i = 0; i < series[s].values.size(); ++i) {
            // Nine pixels wide and starting 4 before the point, so the dot is centred on it.
            const SDL_Rect dot{xOf(i) - 4, yOf(series[s].values[i]) - 4, 9, 9};
            SDL_RenderFillRect(r, &dot);
        }
        // Legend entries sit 170 pixels apart: 340, 510, 680, 850.
        const int legendX = kWidth / 2 - 260 + static_cast<int>(s) * 170;
        const SDL_Rect swatch{legendX, 62, 26, 6};
        SDL_RenderFillRect(r, &swatch);
        Text(r, font, series[s].name, legendX + 34, 65, ink, false);
    }
    // Finishes the pending drawing, so it has to come before the surface is saved.
    SDL_RenderPresent(r);
    // The result is kept until after the cleanup, so success and failure release everything the
    // same way. The renderer goes before the surface it draws on.
    const int saved = IMG_SavePNG(surface, argv[2]);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    TTF_CloseFont(font);
    TTF_CloseFont(title);
    TTF_Quit();
    if (saved != 0) {
        std::fprintf(stderr, "zb_difficultychart: cannot write '%s': %s\n", argv[2], IMG_GetError());
        return 1;
    }
    std::printf("chart written: %s\n", argv[2]);
    return 0;
}
