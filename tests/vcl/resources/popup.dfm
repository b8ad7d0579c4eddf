object PopupForm: TPopupForm
  Left = 100
  Top = 100
  ClientWidth = 170
  ClientHeight = 22
  BorderStyle = bsDialog
  BorderIcons = []
  Caption = 'popup'
  PopupMenu = Menu
  object Strip: TPanel
    Left = 0
    Top = 0
    Width = 150
    Height = 22
    BevelOuter = bvNone
    object Live: TSpeedButton
      Left = 0
      Top = 0
      Width = 25
      Height = 22
      Glyph = 'EMBOSS'
    end
    object Dead: TSpeedButton
      Left = 25
      Top = 0
      Width = 25
      Height = 22
      Enabled = False
      Glyph = 'EMBOSS'
    end
  end
  object Menu: TPopupMenu
    object PlayItem: TMenuItem
      Caption = '&Play'
      OnClick = ItemClick
    end
    object PauseItem: TMenuItem
      Caption = 'P&ause'
      OnClick = ItemClick
    end
    object Line: TMenuItem
      Caption = '-'
      OnClick = ItemClick
    end
    object StopItem: TMenuItem
      Caption = '&Stop'
      Enabled = False
      OnClick = ItemClick
    end
    object ExitItem: TMenuItem
      Caption = 'E&xit'
      OnClick = ItemClick
    end
  end
end
