/*
 * Lays out the gallery screen in one pass: title, back button, then a masked viewport whose
 * content object is shared by the ScrollRect and the NftImagesView. A single inactive item is
 * built under that content, and its NftImageBehaviour is given to the gallery as the template. The
 * gallery component sits on the screen object itself, so the returned pointer also leads to the
 * object that has to be activated. The screen is switched off last, once its parts are wired.
 */
#include "sdk/wallet/views/overlay/NftListBuilder.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "sdk/wallet/views/CloseNftPanelBehaviour.h"
#include "sdk/wallet/views/InfiniteRotateBehaviour.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"
#include "sdk/wallet/views/overlay/OverlayTexts.h"

namespace Tarvix {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Larger than the 236 by 310 item, which leaves 24 units between neighbours across and 20 down
// when each item takes one cell.
constexpr Vector2 kGalleryCell{260.0f, 330.0f};
constexpr int kGalleryColumns = 3;
constexpr Vector2 kBackButtonSize{180.0f, 88.0f};
// A calm turn, once every 1.2 seconds.
constexpr float kSpinnerDegreesPerSecond = 300.0f;

// The gallery's item template: the loading look until it is filled, then the NFT's picture,
// window and balance; the marker shows on the selected item.
NftImageBehaviour* GalleryItemTemplate(Transform* content) {
    GameObject* item = OverlayParts::RectObject("NftItem", content, {0.0f, 0.0f}, OverlayLayout::ItemSize);
    // The template is a pattern and not an entry of the list, so it must not show up in the
    // content by itself.
    item->SetActive(false);
    engine::Image* background = OverlayParts::AddImage(item, OverlayArt::GalleryItem(), engine::Color::White(), true);
    // The background is the item's only raycast target; the pictures, texts and marker above it
    // let taps through to this button.
    item->AddComponent<engine::Button>()->SetTargetGraphic(background);
    Transform* parent = item->GetTransform();

    // Loading and Loaded are sibling layers that each fill the item, so one can replace the other
    // by toggling a single object. Both are left active here and handed over as parts.
    GameObject* loading = OverlayParts::Stretched("Loading", parent);
    GameObject* loadingPicture =
        OverlayParts::RectObject("LoadingPicture", loading->GetTransform(), {0.0f, 35.0f}, OverlayLayout::PictureSize);
    OverlayParts::AddImage(loadingPicture, OverlayArt::LoadingCard(), engine::Color::White(), false);
    GameObject* spinner =
        OverlayParts::RectObject("Spinner", loadingPicture->GetTransform(), {0.0f, 0.0f}, OverlayLayout::SpinnerSize);
    OverlayParts::AddImage(spinner, OverlayArt::Spinner(), engine::Color::White(), false);
    spinner->AddComponent<InfiniteRotateBehaviour>()->SetRotationSpeed(kSpinnerDegreesPerSecond);
    OverlayParts::Label("LoadingText", loading->GetTransform(), {0.0f, -110.0f}, {220.0f, 50.0f}, 34.0f,
                        OverlayPalette::Body, false, engine::Text::VerticalAlign::Middle)
        ->SetText(OverlayTexts::GalleryItemLoading);

    GameObject* loaded = OverlayParts::Stretched("Loaded", parent);
    GameObject* picture =
        OverlayParts::RectObject("NftPicture", loaded->GetTransform(), {0.0f, 35.0f}, OverlayLayout::PictureSize);
    NftImageBehaviour::Parts parts;
    // No sprite yet, as the template stands for no particular NFT.
    parts.nftImage = OverlayParts::AddImage(picture, std::nullopt, engine::Color::White(), false);
    // The parts stack downwards from the item's centre: the picture ends at -65, the balance is
    // centred at -95, and the window text at -133 ends at -151, just above the item's lower edge
    // at -155.
    parts.nftBalanceText = OverlayParts::Label("NftBalance", loaded->GetTransform(), {0.0f, -95.0f}, {220.0f, 44.0f},
                                               36.0f, OverlayPalette::Gold, true, engine::Text::VerticalAlign::Middle);
    parts.remainingWindowText =
        OverlayParts::Label("RemainingWindow", loaded->GetTransform(), {0.0f, -133.0f}, {220.0f, 36.0f}, 30.0f,
                            OverlayPalette::Body, false, engine::Text::VerticalAlign::Middle);
    GameObject* marker = OverlayParts::Stretched("SelectionMarker", parent);
    OverlayParts::AddImage(marker, OverlayArt::SelectionMarker(), engine::Color::White(), false);
    parts.selectionMarker = marker;
    parts.loaded = loaded;
    parts.loading = loading;
    auto* behaviour = item->AddComponent<NftImageBehaviour>();
    behaviour->SetParts(parts);
    return behaviour;
}

}  // namespace

NftImagesView* NftListBuilder::Build(Transform* panel) {
    GameObject* screen = OverlayParts::Stretched("NftsList", panel);
    Transform* parent = screen->GetTransform();
    OverlayParts::Label("Title", parent, {0.0f, 230.0f}, {600.0f, 70.0f}, 52.0f, OverlayPalette::Title, true,
                        engine::Text::VerticalAlign::Middle)
        ->SetText(OverlayTexts::NftListTitle);
    OverlayParts::ButtonObject("BackButton", parent, {-300.0f, 230.0f}, kBackButtonSize,
                               OverlayArt::Button(OverlayArt::ButtonLook::Plain, kBackButtonSize),
                               OverlayTexts::BackLabel)
        ->AddComponent<CloseNftPanelBehaviour>();

    // Three columns of 260 make it 780 wide, which fits the 860-unit panel. Centred at -45 and 470
    // high, it runs from 190 down to -280, above the panel's lower edge at -300.
    GameObject* viewport =
        OverlayParts::RectObject("Gallery", parent, {0.0f, -45.0f}, {kGalleryCell.x * kGalleryColumns, 470.0f});
    // Draws nothing, but as a raycast target it lets a drag that starts between items land on the
    // viewport.
    OverlayParts::AddImage(viewport, std::nullopt, engine::Color::Clear(), true);
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    GameObject* content =
        OverlayParts::RectObject("Content", viewport->GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    // RectObject gives a centred pivot. Moving it to the top middle, where the anchor already is,
    // keeps the content's upper edge at the viewport's top while added height extends downwards.
    contentRect->SetPivot({0.5f, 1.0f});
    scroll->SetContent(contentRect);

    auto* gallery = screen->AddComponent<NftImagesView>();
    gallery->SetParts(GalleryItemTemplate(content->GetTransform()), contentRect, kGalleryCell, kGalleryColumns);
    engine::Text* capNotice = OverlayParts::Label("CapNotice", parent, {0.0f, 188.0f}, {700.0f, 28.0f}, 24.0f,
                                                  OverlayPalette::Gold, false, engine::Text::VerticalAlign::Middle);
    // Hidden and without text until the gallery, which receives it next, has a use for it.
    capNotice->GetGameObject()->SetActive(false);
    gallery->SetCapNotice(capNotice);
    screen->SetActive(false);
    return gallery;
}

}  // namespace Tarvix
