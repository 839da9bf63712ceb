#include "ArtPixels.h"

#include "game/art/PeopleArt.h"
#include "game/art/SkyArt.h"
#include "game/art/UiArt.h"
#include "game/art/VehicleArt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using arttest::Measure;
using engine::Sprite;
using namespace game;

struct Family {
    std::string name;
    std::vector<Sprite> members;
    float minimumDistance;
};

// Pictures the player tells apart by colour alone must differ clearly in their solid colour.
TEST(ArtLooksTest, VariantsOfAPictureDifferInColour) {
    std::vector<Family> families{{"liveries", {}, 0.15f},
                                 {"passengers and the VIP", {PeopleArt::Vip()}, 0.08f},
                                 {"buses", {}, 0.2f},
                                 {"button looks", {}, 0.2f},
                                 {"medals", {}, 0.1f},
                                 {"speed arrow at rest and bursting",
                                  {UiArt::SpeedArrow(SpeedArrowLook::Idle), UiArt::SpeedArrow(SpeedArrowLook::Burst)},
                                  0.2f}};
    for (int line = 0; line < VehicleArt::kLiveryCount; ++line) {
        families[0].members.push_back(VehicleArt::Plane(line));
    }
    for (int outfit = 0; outfit < PeopleArt::kOutfitCount; ++outfit) {
        families[1].members.push_back(PeopleArt::Passenger(outfit));
    }
    for (int colour = 0; colour < VehicleArt::kBusColourCount; ++colour) {
        families[2].members.push_back(VehicleArt::Bus(colour));
    }
    for (const ButtonLook look : {ButtonLook::CannotAfford, ButtonLook::Affordable,
                                  ButtonLook::Unlock, ButtonLook::Reset}) {
        families[3].members.push_back(UiArt::Button(look));
    }
    for (int prestige = 1; prestige <= 3; ++prestige) {
        families[4].members.push_back(UiArt::Medal(prestige));
    }

    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        for (std::size_t a = 0; a < family.members.size(); ++a) {
            for (std::size_t b = a + 1; b < family.members.size(); ++b) {
                EXPECT_GT(arttest::ColourDistance(Measure(family.members[a]).meanOpaque,
                                                  Measure(family.members[b]).meanOpaque),
                          family.minimumDistance)
                    << "members " << a << " and " << b << " look alike";
            }
        }
    }
}

TEST(ArtLooksTest, AnUnaffordableButtonIsGreyAndAnAffordableOneIsBright) {
    const engine::Color greyed = Measure(UiArt::Button(ButtonLook::CannotAfford)).meanOpaque;
    const engine::Color bright = Measure(UiArt::Button(ButtonLook::Affordable)).meanOpaque;
    EXPECT_LT(arttest::Saturation(greyed), 0.05f);
    EXPECT_GT(arttest::Saturation(bright), 0.4f);
}

// Indexes beyond the drawn variants, from lines past the eighth or a prestige out of range,
// still give a picture, always the same one for the same index.
TEST(ArtLooksTest, IndexesOutsideTheVariantsPickAVariant) {
    struct Case {
        const char* name;
        std::function<Sprite()> asked;
        std::function<Sprite()> expected;
    };
    const std::vector<Case> cases{
        {"ninth line", [] { return VehicleArt::Plane(VehicleArt::kLiveryCount); },
         [] { return VehicleArt::Plane(0); }},
        {"line 11", [] { return VehicleArt::Plane(VehicleArt::kLiveryCount + 3); },
         [] { return VehicleArt::Plane(3); }},
        {"negative livery", [] { return VehicleArt::Plane(-1); },
         [] { return VehicleArt::Plane(VehicleArt::kLiveryCount - 1); }},
        {"bus", [] { return VehicleArt::Bus(VehicleArt::kBusColourCount + 1); },
         [] { return VehicleArt::Bus(1); }},
        {"outfit", [] { return PeopleArt::Passenger(-PeopleArt::kOutfitCount); },
         [] { return PeopleArt::Passenger(0); }},
        {"cloud", [] { return SkyArt::Cloud(SkyArt::kCloudShapes + 2); },
         [] { return SkyArt::Cloud(2); }},
        {"prestige 0", [] { return UiArt::Medal(0); }, [] { return UiArt::Medal(1); }},
        {"prestige 9", [] { return UiArt::Medal(9); }, [] { return UiArt::Medal(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.asked().texture, c.expected().texture);
    }
    EXPECT_EQ(VehicleArt::LiveryColour(VehicleArt::kLiveryCount + 3), VehicleArt::LiveryColour(3));
}

// The game tints the sky (r, g, g) every frame, so the sprite itself must be an opaque grey
// scale, white at the bottom.
TEST(ArtLooksTest, TheSkyIsAnOpaqueGreyScaleThatTintsCleanly) {
    const Sprite sky = SkyArt::Sky();
    for (int y = 0; y < arttest::SpriteHeight(sky); ++y) {
        for (int x = 0; x < arttest::SpriteWidth(sky); ++x) {
            const engine::Rgba8 texel = arttest::TexelAt(sky, x, y);
            ASSERT_EQ(texel.a, 255) << x << "," << y;
            ASSERT_TRUE(texel.r == texel.g && texel.g == texel.b) << x << "," << y;
        }
    }
    EXPECT_EQ(arttest::TexelAt(sky, 0, arttest::SpriteHeight(sky) - 1).r, 255);
}

// The shadow is a black copy at 20%: a plane with a soft fringe would leave a grey halo
// around it and a smudge under the shadow.
TEST(ArtLooksTest, APlaneIsASolidSilhouetteWithTheNoseTowardPlusX) {
    for (int line = 0; line < VehicleArt::kLiveryCount; ++line) {
        SCOPED_TRACE(line);
        const Sprite plane = VehicleArt::Plane(line);
        const arttest::Coverage coverage = Measure(plane);
        EXPECT_LT(coverage.partial, coverage.opaque / 8);

        int noseColumn = -1;
        int noseRow = -1;
        for (int x = 0; x < arttest::SpriteWidth(plane); ++x) {
            for (int y = 0; y < arttest::SpriteHeight(plane); ++y) {
                if (arttest::TexelAt(plane, x, y).a >= 250) {
                    noseColumn = x;
                    noseRow = y;
                }
            }
        }
        EXPECT_GT(noseColumn, arttest::SpriteWidth(plane) * 9 / 10);
        EXPECT_NEAR(noseRow, arttest::SpriteHeight(plane) / 2, 8);
    }
}

// Figures placed over a bus with their feet at its centre show through its side windows, so
// the glass there must be see-through and the body under the windows solid.
TEST(ArtLooksTest, BusWindowsShowTheSeatedFiguresBehindThem) {
    const Sprite figure = PeopleArt::Passenger(0);
    const int headAboveFeet = arttest::SpriteHeight(figure) * 2 / 3;
    for (int colour = 0; colour < VehicleArt::kBusColourCount; ++colour) {
        SCOPED_TRACE(colour);
        const Sprite bus = VehicleArt::Bus(colour);
        const int centreY = arttest::SpriteHeight(bus) / 2;
        int seeThrough = 0;
        for (int x = arttest::SpriteWidth(bus) / 3; x < arttest::SpriteWidth(bus) * 9 / 10; ++x) {
            seeThrough += arttest::TexelAt(bus, x, centreY - headAboveFeet).a < 128 ? 1 : 0;
        }
        EXPECT_GT(seeThrough, arttest::SpriteWidth(bus) / 3);
        EXPECT_EQ(arttest::TexelAt(bus, arttest::SpriteWidth(bus) / 2, centreY + 8).a, 255);
    }
}

// Figures stand on their pivot: their feet reach the bottom rows of the picture.
TEST(ArtLooksTest, FiguresStandOnTheirPivot) {
    std::vector<Sprite> figures{PeopleArt::Vip()};
    for (int outfit = 0; outfit < PeopleArt::kOutfitCount; ++outfit) {
        figures.push_back(PeopleArt::Passenger(outfit));
    }
    for (const Sprite& figure : figures) {
        EXPECT_EQ(figure.pivot, (engine::Vector2{0.5f, 1.0f}));
        int lowestSolidRow = -1;
        for (int y = 0; y < arttest::SpriteHeight(figure); ++y) {
            for (int x = 0; x < arttest::SpriteWidth(figure); ++x) {
                if (arttest::TexelAt(figure, x, y).a >= 250) {
                    lowestSolidRow = y;
                }
            }
        }
        EXPECT_GE(lowestSolidRow, arttest::SpriteHeight(figure) - 3);
    }
}

}  // namespace
