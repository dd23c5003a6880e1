#pragma once
// One row of the friends ranking: stripe, photo, rank, name (or "ME") and
// the three award counts, lit when the friend has some of that kind.
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "social/SocialFriend.h"

class FriendCell : public eng::TableCell {
  public:
    static constexpr eng::Size kSize{890, 98};

    // index of count friends (rank count − index); photo null shows the
    // stand-in icon; isPlayer writes "ME" in place of the name.
    static eng::RefPtr<FriendCell> create(const social::SocialFriend& entry, int index, int count,
                                          const eng::RefPtr<eng::Texture>& photo, bool isPlayer);
    bool init(const social::SocialFriend& entry, int index, int count, const eng::RefPtr<eng::Texture>& photo,
              bool isPlayer);
    using eng::TableCell::init;

    eng::Sprite* photo() const { return m_photo; }
    eng::TextLabel* rankLabel() const { return m_rank; }
    eng::TextLabel* nameLabel() const { return m_name; }
    // kind 1 eye, 2 star, 3 lightning.
    eng::Sprite* awardImage(int kind) const { return m_award[kind - 1]; }
    eng::Sprite* noAwardImage(int kind) const { return m_noAward[kind - 1]; }
    eng::TextLabel* countLabel(int kind) const { return m_count[kind - 1]; }

  private:
    eng::Sprite* m_photo = nullptr;
    eng::TextLabel* m_rank = nullptr;
    eng::TextLabel* m_name = nullptr;
    eng::Sprite* m_award[3] = {};
    eng::Sprite* m_noAward[3] = {};
    eng::TextLabel* m_count[3] = {};
};
